/*
 * Exercises the menu model without opening a menu: templates are loaded into a tree of menus,
 * which is then searched, edited and emptied. Calls made by command on the top menu reach the
 * popup that holds the command, while calls by position act on the menu they are made on. Text
 * width comes from a replaceable measure, here one unit per character, and icons come from an
 * image list or from a toolbar source. The colour blending used for drawing is checked apart from
 * the menus.
 */
#include "client/qt/owner_draw_menu.h"

#include <gtest/gtest.h>

#include "client/system_colors.h"

namespace {

// One pixel per character, so widths are easy to reason about.
int CharCount(const QString& text) { return static_cast<int>(text.size()); }

// The measure is set before loading because labels are padded by their measured width. Pointers
// that tests take from GetSubMenu() are plain ones, so the returned menu has to be kept while they
// are used.
std::unique_ptr<OwnerDrawMenu> Loaded(std::span<const MenuTemplateItem> items) {
  auto menu = std::make_unique<OwnerDrawMenu>();
  menu->SetTextMeasure(CharCount);
  EXPECT_TRUE(menu->LoadMenuFromTemplate(items));
  return menu;
}

TEST(OwnerDrawMenuTemplate, PopupLevelsAreOwnerDrawnTheTopLevelIsPlainText) {
  const MenuTemplateItem oneLevel[] = {
      {kMfPopup | kMfEnd, 0, "File"},
      {kMfString, 10, "Open"},
      {kMfString, 11, "Save"},
      {kMfString | kMfEnd, 12, "Quit"},
  };
  auto menu = Loaded(oneLevel);
  ASSERT_EQ(menu->ItemCount(), 1);
  const OwnerDrawMenuItem& top = menu->Item(0);
  EXPECT_TRUE(top.IsPopup());
  EXPECT_FALSE(top.IsOwnerDrawn());
  // The end mark belongs to the template alone: the loaded item keeps the popup flag and gains the
  // by-position one.
  EXPECT_EQ(top.flags, kMfPopup | kMfByPosition);
  OwnerDrawMenu* popup = menu->GetSubMenu(0);
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->ItemCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(popup->Item(i).IsOwnerDrawn());
    EXPECT_EQ(popup->Item(i).command, 10u + i);
  }
  EXPECT_EQ(popup->Item(2).text, QStringLiteral("Quit"));

  // A popup inside a popup, and a level that goes on after it closes.
  const MenuTemplateItem nested[] = {
      {kMfPopup, 0, "A"},
      {kMfPopup, 0, "A1"},
      {kMfString | kMfEnd, 20, "deep"},
      {kMfString | kMfEnd, 21, "after"},
      {kMfString | kMfEnd, 22, "B"},
  };
  // "deep" ends A1, "after" then ends A, and B ends the top level. The top level therefore has two
  // items, A and B, and A holds A1 and "after".
  auto tree = Loaded(nested);
  ASSERT_EQ(tree->ItemCount(), 2);
  EXPECT_EQ(tree->Item(1).command, 22u);
  EXPECT_EQ(tree->Item(1).flags, kMfByPosition);
  ASSERT_EQ(tree->GetSubMenu(0)->ItemCount(), 2);
  EXPECT_EQ(tree->GetSubMenu(0)->GetSubMenu(0)->Item(0).command, 20u);
  int position = -1;
  // The search starts at the top but returns the menu holding the command, with the position
  // counted inside that menu: "after" follows A1, so it is 1.
  EXPECT_EQ(tree->FindCommand(21, &position), tree->GetSubMenu(0));
  EXPECT_EQ(position, 1);

  // A template that ends inside a level is refused.
  const MenuTemplateItem cut[] = {{kMfPopup | kMfEnd, 0, "A"}, {kMfString, 1, "x"}};
  // "A" ends the top level and opens a popup, but "x" has no end mark and the items run out there.
  // The failed load must leave the menu empty, not half filled.
  OwnerDrawMenu broken;
  EXPECT_FALSE(broken.LoadMenuFromTemplate(cut));
  EXPECT_EQ(broken.ItemCount(), 0);
}

TEST(OwnerDrawMenuTemplate, ThePlayerMenuResourceHasItsItemsAndSeparators) {
  OwnerDrawMenu menu;
  menu.SetTextMeasure(CharCount);
  ASSERT_TRUE(menu.LoadMenuById(kPlayerMenuResource));
  OwnerDrawMenu* popup = menu.GetSubMenu(0);
  ASSERT_NE(popup, nullptr);
  // Separators have command 0, so this one list gives both the expected commands and the places of
  // the separators.
  const uint32_t want[] = {1900, 0, 1901, 0, 1902, 1903, 1904, 0, 32782, 0, 1905};
  ASSERT_EQ(popup->ItemCount(), 11);
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(popup->Item(i).command, want[i]) << i;
    EXPECT_EQ(popup->Item(i).IsSeparator(), want[i] == 0) << i;
  }
  EXPECT_FALSE(menu.LoadMenuById(999));
}

TEST(OwnerDrawMenu, AcceleratorsLineUpAfterTheWidestLabel) {
  const MenuTemplateItem items[] = {
      {kMfPopup | kMfEnd, 0, "Edit"},
      {kMfString, 1, "Cut\tCtrl+X"},
      {kMfString, 2, "Paste special\tCtrl+Alt+V"},
      {kMfString | kMfEnd, 3, "Plain"},
  };
  auto menu = Loaded(items);
  OwnerDrawMenu* popup = menu->GetSubMenu(0);
  // The widest "label " is "Paste special " (14): both labels reach it.
  EXPECT_EQ(popup->Item(0).text, QStringLiteral("Cut           \tCtrl+X"));
  EXPECT_EQ(popup->Item(1).text, QStringLiteral("Paste special \tCtrl+Alt+V"));
  EXPECT_EQ(popup->Item(2).text, QStringLiteral("Plain"));
}

TEST(OwnerDrawMenu, EachOperationChangesTheRightMenu) {
  const MenuTemplateItem items[] = {
      {kMfPopup | kMfEnd, 0, "P"},
      {kMfString, 1, "one"},
      {kMfString | kMfEnd, 2, "two"},
  };
  auto menu = Loaded(items);
  OwnerDrawMenu* popup = menu->GetSubMenu(0);
  const QString renamed = QStringLiteral("renamed");
  ImageList icons(QSize(16, 16));
  QImage red(16, 16, QImage::Format_ARGB32);
  red.fill(Qt::red);
  icons.Add(red);

  // By command, the holder of the command (the popup) changes.
  EXPECT_TRUE(menu->InsertItem(2, 0, 5, QStringLiteral("before two")));
  EXPECT_EQ(popup->Item(1).command, 5u);
  EXPECT_FALSE(menu->InsertItem(77, 0, 6, QStringLiteral("nowhere")));
  // By position, -1 appends. No command and no text gives a separator, which is owner-drawn like
  // the other popup items.
  EXPECT_TRUE(popup->InsertItem(-1, kMfByPosition, 0, QString()));
  EXPECT_TRUE(popup->Item(3).IsSeparator());
  EXPECT_TRUE(popup->Item(3).IsOwnerDrawn());
  EXPECT_TRUE(popup->InsertItem(0, kMfByPosition, 7, "first"));
  EXPECT_EQ(popup->Item(0).text, QStringLiteral("first"));
  ASSERT_EQ(popup->ItemCount(), 5);  // first, one, before two, two, separator

  // The item is found by command 1, now at index 1 because "first" was put in front of it. A null
  // text keeps the old text, but a null list takes the icon away.
  EXPECT_TRUE(menu->ModifyItem(&renamed, 1, &icons, 0));
  ASSERT_NE(popup->Item(1).Icon(), nullptr);
  EXPECT_EQ(popup->Item(1).Icon()->pixelColor(3, 3), QColor(Qt::red));
  EXPECT_EQ(popup->Item(1).text, renamed);
  EXPECT_TRUE(menu->ModifyItem(nullptr, 1, nullptr, 0));  // no list: no icon, text kept
  EXPECT_EQ(popup->Item(1).Icon(), nullptr);
  EXPECT_EQ(popup->Item(1).text, renamed);
  // An unknown command adds nothing.
  EXPECT_FALSE(menu->ModifyItem(&renamed, 99, &icons, 0));
  EXPECT_EQ(popup->ItemCount(), 5);
  EXPECT_EQ(menu->ItemCount(), 1);

  // Five items have positions 0 to 4, so 5 is refused, while 4 is accepted even though it is the
  // separator.
  EXPECT_FALSE(popup->SetItemText(5, renamed, kMfByPosition));
  EXPECT_TRUE(popup->SetItemText(4, QStringLiteral("sep text"), kMfByPosition));
  EXPECT_TRUE(menu->SetItemText(2, QStringLiteral("deux"), 0));
  EXPECT_EQ(popup->Item(3).text, QStringLiteral("deux"));
  EXPECT_FALSE(menu->SetItemText(99, renamed, 0));

  EXPECT_TRUE(menu->CheckItem(2, true));
  EXPECT_TRUE(popup->Item(3).IsChecked());
  EXPECT_TRUE(menu->EnableItem(5, false));
  EXPECT_TRUE(popup->Item(2).IsDisabled());

  // Removing command 5 and then position 0 leaves one, two and the separator. Removing 5 a second
  // time finds nothing and reports false.
  EXPECT_TRUE(menu->RemoveItem(5, 0));
  EXPECT_TRUE(popup->RemoveItem(0, kMfByPosition));
  EXPECT_FALSE(popup->RemoveItem(9, kMfByPosition));
  EXPECT_FALSE(menu->RemoveItem(5, 0));
  ASSERT_EQ(popup->ItemCount(), 3);
  EXPECT_EQ(popup->Item(0).command, 1u);
  EXPECT_EQ(popup->Item(1).command, 2u);
  EXPECT_EQ(menu->GetSubMenu(3), nullptr);

  menu->DestroyItems();
  EXPECT_EQ(menu->ItemCount(), 0);
}

TEST(LightenColor, MovesEachChannelTowardWhiteOnlyForFactorsUpToOne) {
  struct Case {
    ColorRef color;
    double factor;
    ColorRef want;
  };
  // Each channel moves by factor times its distance to 255, and the fraction is dropped: 0 at 0.5
  // gives 127.5, so 0x7F, and 0x80 at 0.7 gives 216.9, so 0xD8. Factors outside 0 to 1 return the
  // colour unchanged.
  const Case cases[] = {
      {0x000000, 0.5, 0x7F7F7F}, {0x000000, 0.0, 0x000000}, {0x102030, 1.5, 0x102030},
      {0x102030, -0.2, 0x102030}, {0x800000, 1.0, 0xFFFFFF}, {0x800000, 0.7, 0xD8B2B2},
  };
  for (const Case& c : cases) EXPECT_EQ(LightenColor(c.color, c.factor), c.want) << c.factor;
}

}  // namespace

namespace {

// A toolbar of two 16 x 15 buttons on the bitmap background colour: a red
// square, then a blue one.
class TwoButtonToolbar : public MenuIconSource {
 public:
  // Each square is 8 x 7 inside its 16 x 15 button, so a border of background colour remains for
  // the mask to clear. Resources other than 200 give a null image.
  QImage ToolbarBitmap(int resource) override {
    QImage strip(32, 15, QImage::Format_RGB32);
    strip.fill(QColor(0xC0, 0xC0, 0xC0));
    if (resource != 200) return {};
    for (int y = 4; y < 11; ++y)
      for (int x = 4; x < 12; ++x) {
        strip.setPixelColor(x, y, Qt::red);
        strip.setPixelColor(16 + x, y, Qt::blue);
      }
    return strip;
  }
  // The answer is an image index within the strip, with -1 for a command that has no button.
  int ButtonImage(int, uint32_t command) override { return command == 42 ? 1 : -1; }
};

TEST(OwnerDrawMenu, IconsFromAToolbarResourceAreItsButtonsImageMasked) {
  TwoButtonToolbar toolbar;
  OwnerDrawMenu menu;
  menu.SetTextMeasure(CharCount);
  // The source is set before items are appended with a resource number, and it is declared before
  // the menu so that it outlives it.
  menu.SetIconSource(&toolbar);
  menu.AppendItem(QStringLiteral("blue"), 0, 42, 200);
  menu.AppendItem(QStringLiteral("not on the toolbar"), 0, 43, 200);
  menu.AppendItem(QStringLiteral("no such toolbar"), 0, 44, 201);
  const QImage* blue = menu.Item(0).Icon();
  ASSERT_NE(blue, nullptr);
  // Command 42 has image 1, which starts 16 pixels into the strip, so pixel 6 of the icon is pixel
  // 22 there, inside the blue square.
  EXPECT_EQ(blue->pixelColor(6, 6), QColor(Qt::blue));
  EXPECT_EQ(qAlpha(blue->pixel(1, 1)), 0);  // the background colour is see-through
  // A command without a button shows the toolbar's first image.
  ASSERT_NE(menu.Item(1).Icon(), nullptr);
  EXPECT_EQ(menu.Item(1).Icon()->pixelColor(6, 6), QColor(Qt::red));
  EXPECT_EQ(menu.Item(2).Icon(), nullptr);
  EXPECT_EQ(menu.Item(0).iconResource, 200);
}

}  // namespace
