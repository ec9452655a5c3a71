// The host's friend texts: the player's and the friends' JSON entries ("UserInfo", "FriendsInfo"),
// the friend id list, gate-pass lists and score lists. Lines of the input: the user entry, the
// friends entry, the friend list, "LEVEL,LAST" (the level shown and the last unlocked one), the
// accepted passes, a friend entry "id:name", then the score list every friend gets.
// Whatever they hold: only ids fit for a file or key are looked up, lists come out best first and
// in range, and the strip the popups show is built from them without a crash.

#include <algorithm>

#include "app/Digits.h"
#include "engine/files.h"
#include "engine/node.h"
#include "engine/ref.h"
#include "flower/FriendLists.h"
#include "flower/FriendPhoto.h"
#include "flower/FriendStrip.h"
#include "flower/LevelFriends.h"
#include "support.h"

namespace {

bool noEmptyPieces(const std::vector<std::string>& pieces, char separator) {
    for (const std::string& p : pieces)
        if (p.empty() || p.find(separator) != std::string::npos) return false;
    return true;
}

// An id that may name a file: nothing that leaves the folder or splits a list.
bool fileSafe(const std::string& id) {
    return !id.empty() && id.find_first_of("/\\.:,\0", 0, 6) == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    const std::vector<std::string> lines = fuzz::split(fuzz::text(data, size), '\n', 7);
    const std::string &userInfo = lines[0], &friendsInfo = lines[1], &friendList = lines[2];
    const std::vector<std::string> numbers = fuzz::split(lines[3], ',', 2);
    const int level = digits::readSignedInt(numbers[0]);
    const int lastUnlocked = digits::readSignedInt(numbers[1]);
    const std::string &passes = lines[4], &entryText = lines[5], &scores = lines[6];

    for (const std::string& text : lines) {
        FUZZ_CHECK(noEmptyPieces(friends::split(text, ','), ','));
        FUZZ_CHECK(noEmptyPieces(friends::split(text, ':'), ':'));
    }

    // Looked up only for ids fit for a store key or a file name.
    int lookups = 0;
    const auto scoreListOf = [&](const std::string& id) {
        FUZZ_CHECK(friends::isSafeId(id) && fileSafe(id));
        ++lookups;
        return scores;
    };

    const std::vector<friends::LevelFriend> list =
        friends::levelFriends(userInfo, friendsInfo, level, lastUnlocked, "17", scoreListOf);
    for (size_t i = 0; i < list.size(); ++i) {
        FUZZ_CHECK(list[i].scoreValue > 0);
        FUZZ_CHECK(list[i].scoreValue == digits::readLeadingInt(list[i].score));
        if (i > 0) FUZZ_CHECK(list[i - 1].scoreValue >= list[i].scoreValue);
    }
    FUZZ_CHECK(lookups <= int(friendsInfo.size()));

    lookups = 0;
    const auto users = friends::levelUsers(lastUnlocked, "me", friendList, scoreListOf);
    size_t placed = 0;
    for (const std::string& atLevel : users)
        for (const std::string& id : friends::split(atLevel, ',')) {
            FUZZ_CHECK(id == "me" || friends::isSafeId(id));
            ++placed;
        }
    FUZZ_CHECK(placed >= 1 && placed <= 1 + size_t(lookups));

    for (const std::string& id : friends::split(friendList, ',')) {
        const std::string key = friends::scoreKey(id), path = friends::photoPath("/w/", id);
        FUZZ_CHECK(key.empty() == path.empty());
        FUZZ_CHECK(key.empty() == !friends::isSafeId(id));
        if (!path.empty()) FUZZ_CHECK(path == "/w/" + id + ".jpg" && fileSafe(id));
        const std::string photo = friends::photoFile(id);
        FUZZ_CHECK(photo == friends::kDefaultPhoto || photo.find(fuzz::tempDir()) == 0);
        if (!friends::isSafeId(id)) FUZZ_CHECK(friends::storedScoreList(id).empty());
    }

    const friends::Entry entry = friends::parseEntry(entryText);
    if (entry.valid) {
        FUZZ_CHECK(!entry.id.empty() && !entry.name.empty());
        FUZZ_CHECK(entry.id.find(':') == std::string::npos && entry.name.find(':') == std::string::npos);
    } else {
        FUZZ_CHECK(entry.id.empty() && entry.name.empty());
    }

    const std::vector<std::string> accepted = friends::split(friendList, ',');
    const friends::Accepted result = friends::acceptPasses(passes, accepted);
    const size_t total = friends::split(passes, ',').size() + accepted.size();
    FUZZ_CHECK(result.opensGate == (total == size_t(friends::kPassesToOpenGate)));
    if (result.opensGate) FUZZ_CHECK(result.stored.empty());
    else FUZZ_CHECK(friends::split(result.stored, ',').size() == total);

    // The strip the level-start and win popups show, with the names as the host gave them.
    {
        eng::Node* panel = eng::Node::create();
        panel->retain();
        panel->setContentSize(eng::Size(500, 400));
        std::vector<friends::LevelFriend> shown(list.begin(), list.begin() + std::ptrdiff_t(std::min<size_t>(list.size(), 8)));
        friends::addFriendStrip(panel, shown, {0.3f, true});
        FUZZ_CHECK(panel->getChildren().size() == 1);
        panel->release();
    }
    eng::ReleasePool::instance().drain();
    return 0;
}
