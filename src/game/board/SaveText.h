#pragma once

#include "game/board/TypePattem.h"
#include "game/rules/SaveText.h"

namespace tessel {

using rules::FormatSaveText;
using rules::FormatTrayColors;
using rules::ParseSaveText;
using rules::ParseTrayColors;
using rules::SavedGame;
using rules::SavedPiece;
using rules::TrayColors;

}  // namespace tessel
