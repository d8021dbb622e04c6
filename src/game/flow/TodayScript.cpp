/*
 * Open requests a day's board and draws whatever state the leaderboard is in; from then on Update
 * redraws when that state differs from shown_, the state last drawn. Show rewrites every row each
 * time, so nothing from an earlier board stays behind.
 */
#include "game/flow/TodayScript.h"

#include "engine/Node.h"
#include "engine/UiText.h"

namespace tessel {

namespace {

void Put(const TodayScript::Row& row, const std::string& rank, const std::string& name,
         const std::string& score) {
    // The strings are paired by address to avoid copies; they outlive the loop because the caller
    // holds them.
    for (auto [text, value] : {std::pair{row.rank, &rank}, {row.name, &name}, {row.score, &score}})
        if (text)
            text->SetText(*value);
}

void Clear(const TodayScript::Row& row) {
    Put(row, {}, {}, {});
}

}  // namespace

void TodayScript::Start() {
    if (box)
        box->SetActive(false);
}

void TodayScript::Update() {
    const Leaderboard* board = Leaderboard::Main();
    // Only a change of state triggers a redraw, so an unchanged board costs one comparison per
    // frame.
    if (IsOpen() && board && board->boardState() != shown_)
        Show(*board);
}

void TodayScript::Open(int yyyymmdd) {
    Leaderboard* board = Leaderboard::Main();
    // The request comes before Show below, so the first drawing already reflects it.
    if (board)
        board->FetchBoard(yyyymmdd);
    shown_ = Leaderboard::BoardState::None;
    if (box)
        box->SetActive(true);
    if (board)
        Show(*board);
}

void TodayScript::Close() {
    if (box)
        box->SetActive(false);
}

bool TodayScript::IsOpen() const {
    return box && box->activeSelf();
}

void TodayScript::Show(const Leaderboard& board) {
    shown_ = board.boardState();
    const BoardAnswer& answer = board.board();
    const bool ready = shown_ == Leaderboard::BoardState::Ready;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // With three entries in the answer, rows 0 to 2 are filled and rows 3 to 9 blanked.
        if (ready && i < answer.top.size()) {
            const BoardRow& r = answer.top[i];
            Put(rows[i], "#" + std::to_string(r.rank), r.name, std::to_string(r.score));
        } else {
            Clear(rows[i]);
        }
    }
    // The player's row comes from its own field, so it appears even when the player is outside the
    // top rows.
    if (ready && answer.player)
        Put(own, "#" + std::to_string(answer.player->rank), youText,
            std::to_string(answer.player->score));
    else
        Clear(own);
    if (!statusText)
        return;
    switch (shown_) {
        case Leaderboard::BoardState::Ready:
            // A board with entries needs no message, so the loading text is wiped.
            statusText->SetText(answer.top.empty() ? emptyText : std::string());
            break;
        case Leaderboard::BoardState::Failed:
            statusText->SetText(offlineText);
            break;
        case Leaderboard::BoardState::Loading:
        case Leaderboard::BoardState::None:
            statusText->SetText(loadingText);
            break;
    }
}

}  // namespace tessel
