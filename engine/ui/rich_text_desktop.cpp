/*
 * Holds one shared desktop pointer, null until installed and never deleted here.
 */
#include "engine/ui/rich_text_desktop.h"

namespace {

RichTextDesktop* g_desktop = nullptr;

}  // namespace

void InstallRichTextDesktop(RichTextDesktop* desktop) { g_desktop = desktop; }

RichTextDesktop* GetRichTextDesktop() { return g_desktop; }
