// The ending scene: a free flight under the closing picture, the ranking, the
// credit lines and the two credit pictures on a moving star field, then back
// to the title by time or by Space.
#include "game/ending.h"

#include <cstdio>

#include "engine/el.h"
#include "game/assets.h"
#include "game/backgrounds.h"
#include "game/game.h"

int rankingScores[kRankingPlaces];

namespace {

constexpr float kEndingClockRate = 18;
constexpr int kSpaceKey = 32;
constexpr int kEndingTransition = 60;
constexpr int kFrameCountWrap = 100999999;

// The parts of the ending by stageClock, both bounds included; between two
// windows a frame shows only the stars.
constexpr float kFlightFrom = 0, kFlightTo = 300;
constexpr float kRankingFrom = 301, kRankingTo = 500;
constexpr float kCreditsFrom = 501, kCreditsTo = 700;
constexpr float kPicture1From = 701, kPicture1To = 900;
constexpr float kPicture2From = 901, kPicture2To = 1100;
constexpr float kEndingOver = 1101;

bool Within(float lo, float hi) { return stageClock >= lo && stageClock <= hi; }

constexpr int kStartingRanking[kRankingPlaces] = {100000000, 70000000, 30000000, 20000000,
                                                  1000000,   700000,   50000};

constexpr int kDigitCell = 20;
constexpr int kDigitHeight = 25;

void DrawDigit(int x, int y, int d) {
    elDraw::Blit(x, y, SUJI09_2, kDigitCell * d, 0, kDigitCell * d + kDigitCell, kDigitHeight);
}

// The credit lines are the game's own words; the first and the last carry the
// year of the build configuration.
constexpr const char* kCreditYear = kOlderBuild ? "2011" : "2012";
enum class Year { None, After, Before };
struct CreditLineText {
    const char* text;
    Year year;
};
constexpr CreditLineText kCreditLines[kCreditLineCount] = {
    {"ORVANTE", Year::After},
    {"A vertical shooter", Year::None},
    {"made with C++, SDL2,", Year::None},
    {"FluidSynth and FreeType.", Year::None},
    {"Thank you for playing!", Year::None},
    {"The ORVANTE makers", Year::Before},
};
constexpr int kCreditX = 60;  // from the field's left edge
constexpr int kCreditTop = 180;
constexpr int kCreditStep = 40;

char creditText[kCreditLineCount][48];

void DrawCredits() {
    for (int k = 0; k < kCreditLineCount; ++k) {
        elDraw::DrawTextLine(fieldLeft + kCreditX, kCreditTop + kCreditStep * k, CreditLine(k));
    }
}

void RunFreeFlight() {
    DrawBombs();
    DrawPlayerShots();
    UpdateSideBeams();
    UpdatePlayer();
    DrawScorePanel();
    elDraw::Blit(fieldLeft + 30, 100, MYGOODN, 0, 0, 300, 100);
    MovePlayer();
    if (specialAttack == 1) ScheduleCurvedLaserVolleys();
    RunCollisionPass();
    MoveBombs();
}

void DrawCreditPicture(int picture) {
    elDraw::Blit(fieldLeft, screenHeight - 480, picture, 0, 0, 360, 480);
}

// Back to the title with a new game's state and a 60-step transition.
void LeaveEnding() {
    ResetPlayState();
    ResetStageEntities();
    ResetGame();
    SwitchScene(1, kEndingTransition);
}

}  // namespace

const char* CreditLine(int k) {
    if (k < 0 || k >= kCreditLineCount) return "";
    const CreditLineText& line = kCreditLines[k];
    switch (line.year) {
    case Year::None:
        return line.text;
    case Year::After:
        std::snprintf(creditText[k], sizeof creditText[k], "%s  %s", line.text, kCreditYear);
        break;
    case Year::Before:
        std::snprintf(creditText[k], sizeof creditText[k], "%s  %s", kCreditYear, line.text);
        break;
    }
    return creditText[k];
}

void DrawRankingScreen() {
    for (int k = 0; k < kRankingPlaces; ++k) rankingScores[k] = kStartingRanking[k];
    // Only the first entry that the high score (or the score) reaches is
    // replaced; the entries below it are not shifted down.
    for (int k = 0; k < kRankingPlaces; ++k) {
        if (hiScore >= rankingScores[k] || score >= rankingScores[k]) {
            rankingScores[k] = hiScore;
            break;
        }
    }
    elDraw::Blit(fieldLeft - 20, (screenHeight - 400) / 2, RANKING1, 0, 0, 400, 100);
    char text[32];
    for (int k = 0; k < kRankingPlaces; ++k) {
        const int y = screenHeight / 2 - 75 + 40 * k;
        DrawDigit(fieldLeft + 10, y, k + 1);
        std::snprintf(text, sizeof text, "%09d", rankingScores[k]);
        for (int i = 0; i < 9 && text[i] != '\0'; ++i) DrawDigit(fieldLeft + 90 + 20 * i, y, text[i] - '0');
    }
}

void RunEndingScene() {
    if (sceneChanged == 1) {
        paused = 0;
        stageClock = 0;
    }
    ++sceneFrameCount;
    if (sceneFrameCount == 1) elSound::PlayMidi("MIDI/STEND.MID", 1);
    if (sceneFrameCount >= kFrameCountWrap) sceneFrameCount = 0;
    elDraw::ClearBackBuffer();
    stageClock += kEndingClockRate * frameTime;
    UpdateStarfield(80, 80);
    if (Within(kFlightFrom, kFlightTo)) RunFreeFlight();
    if (Within(kRankingFrom, kRankingTo)) DrawRankingScreen();
    if (Within(kCreditsFrom, kCreditsTo)) DrawCredits();
    if (Within(kPicture1From, kPicture1To)) DrawCreditPicture(MTCG1);
    if (Within(kPicture2From, kPicture2To)) DrawCreditPicture(MTCG2);
    elDraw::SetVSync(1);
    elDraw::Flip();
    // The older configuration gives a few milliseconds of every ending frame
    // back to the system.
    if constexpr (kOlderBuild) elSystem::SleepMs(10);
    FinishEndingScene();
}

void FinishEndingScene() {
    if (stageClock >= kEndingOver) LeaveEnding();
    // Space is not consumed: it stays in currentKey, which the title ignores.
    if (currentKey == kSpaceKey) LeaveEnding();
}
