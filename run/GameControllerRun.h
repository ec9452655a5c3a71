#pragma once
// The run game's vocabulary: modes, difficulties, tile kinds, the record of one game with its
// compiled-in tables, the store keys and the number texts that keys and labels use.

#include <string>

enum GAME_MODE : int { ARCADE = 1, CLASSIC = 2, ZEN = 3, RELAY = 4, RUSH = 5, TOP_SCORES = 6 };
enum DIFFICULTY : int { EASY = 1, NORMAL = 2, HARD = 3 };
enum DOG_KILL_TYPE : int { ICE_BLOCK = 1, EMPTY_TILE = 2 };

/// The record of one game: created by the play screen, borrowed by the result popup.
struct GameControllerRun {
    int mode = 0;             ///< GAME_MODE 1..5
    int difficulty = 0;       ///< DIFFICULTY
    float targetScore = 0;    ///< Classic: jumps to the finish; Relay: jumps per bonus; else 0
    float givenTime = 0;      ///< seconds; Zen: the game's length; Relay: the starting clock; else 0
    float score = 0;          ///< Arcade: taps; Classic, Zen, Relay: jumps; Rush: rows per second
    float time = 0;           ///< seconds; Classic: elapsed; Zen and Relay: left
    bool continued = false;   ///< continued once after a reward video

    /// Classic 50 / 100 / 250 jumps, Relay 40 / 50 / 60 (difficulty 1 / 3 / any other); else 0.
    float getTargetScore() const;
    /// Zen 15 / 60 / 30 s (difficulty 1 / 3 / any other), Relay always 10 s; else 0.
    float getGivenTime() const;
    /// The game service's leaderboard of the mode and difficulty; "" for Classic, Zen or Relay at a
    /// difficulty outside 1..3; null for a mode outside 1..5.
    const char* getLeaderBoardKey() const;
    /// Whether the result may offer a continue: not continued yet, and Arcade or Rush, Classic
    /// short of its target, or Zen and Relay with time left.
    bool mayContinue() const;
};

namespace run {

constexpr int kLeaderboardCount = 11;

/// "Arcade", "Classic", "Zen", "Relay", "Rush"; "" for any other mode.
const char* modeWord(int mode);
/// The leaderboard table shared by the record and the best-scores rows (see getLeaderBoardKey).
const char* leaderboardId(int mode, int difficulty);

/// An integer in decimal.
std::string intText(int v);
/// A float as a standard stream writes it by default: six significant digits, no trailing zeros.
std::string floatText(float v);
/// printf "%0.3f".
std::string fixed3(float v);

/// The play screen's difficulty caption: "50 jumps" (Classic, Relay) or "15 sec" (Zen); "" otherwise.
std::string difficultyCaption(int mode, int difficulty);

/// "mode_<m>_difficulty": the difficulty chosen for a mode (int, default 1).
std::string difficultyKey(int mode);
/// "best_score_<m>_<d>": the best of a mode and difficulty (float, default 0).
std::string bestScoreKey(int mode, int difficulty);
/// The largest best a score can be: taps, jumps, seconds or rows per second, shown and sent in thousandths.
constexpr float kMaxBest = 1000000;
/// The stored best of a mode and difficulty, as every screen reads it. A value that is not a number
/// or lies outside 0..kMaxBest (a damaged store) is logged and reads as no best, 0.
float storedBest(int mode, int difficulty);

}  // namespace run
