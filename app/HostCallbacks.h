#pragma once
// Plain C++ entry points behind the host's native callbacks. The exported natives convert
// the Java arguments and call these; tests call them directly. They may run on any thread.

#include <string>

namespace HostCallbacks {

/// Best scores of flower levels 1, 2, ... of the account, as a comma list.
void saveScore(const std::string& accountId, const std::string& scoreList);
/// Claimed tier of each flower achievement category, as a comma list.
void saveAchievement(const std::string& achievementList);
/// The nine achievement counters, as a comma list.
void saveAchievementStatus(const std::string& statusList);
/// Owned counts of the six flower powers, as a comma list, and the gold total.
void savePowersAndGoldEgg(const std::string& powerList, int gold);
void setLoggedIn(bool loggedIn);
void rewardVideoCompleted();
/// A store purchase of item 0..7 finished.
void purchaseCompleted(int item);

}  // namespace HostCallbacks
