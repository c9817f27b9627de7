/*
 * Joins the round's parts to a scene and client that it only refers to, so both must outlive it.
 * Construction hands the scene pointers to the parts and destruction takes them back. Table news
 * then passes through to the seats, the scene or the round flow, a round result only once its
 * record has been read.
 */
#include "game/scene/hook_game.h"

#include "game/record_io.h"
#include "game/rules/hook_game_rules.h"
#include "game/scene/scene_pictures.h"

HookGame::HookGame(GameScene& scene, TableClient& client, platform::Clock* clock)
    : scene_(scene), client_(client), clock_(clock), seats_(*this), field_(*this), round_(*this), plays_(*this) {
  scene_.SetParts(SceneParts{&round_, &seats_, &plays_, &field_, &client_});
  scene_.SetClient(&client_);
  scene_.Sender().SetSendStamp([this](int32_t code) { round_.Delay().Stamp(code, clock_.Now()); });
}

HookGame::~HookGame() {
  scene_.SetParts(SceneParts{});
  scene_.SetClient(nullptr);
  // The stamp callback captures this object, so it must not stay behind in the scene's sender.
  scene_.Sender().SetSendStamp(nullptr);
}

void HookGame::PlayStandalone(HookGameRules& rules, int32_t userKey, const RoundParameters& parameters) {
  rules_ = &rules;
  parameters_ = parameters;
  scene_.Sender().SetStandaloneRules(&rules);
  scene_.Sender().SeatOwnPlayer(scene_.GetOwnChair(), userKey);
}

void HookGame::OnRoundResult(std::span<const uint8_t> bytes) {
  RoundResultRecord result;
  if (ReadRecord(bytes, result)) round_.OnGameOver(result);
}

void HookGame::OnPlayerSatDown(int chair, const SeatPlayer& player) {
  seats_.SetPlayer(chair, player);
  scene_.RefreshSeatNames(chair);
}

PictureRef HookGame::FieldObjectPicture(int slot) const {
  if (slot < 0 || slot >= GameScene::kFieldSpriteCount) return {};
  return RegisteredPicture(FieldObjectPictureName(scene_.GetGameState().Objects[slot]).c_str());
}

PictureRef HookGame::KindPicture(int kind) const { return RegisteredPicture(KindPictureName(kind, true).c_str()); }
