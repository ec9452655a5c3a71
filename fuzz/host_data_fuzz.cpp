// The host's comma lists and data pushes. Lines of the input: a comma list, the gold the host
// pushes, a purchase item. Every list reads as values that write back to the same list, each push
// stores exactly its values, and a purchase never lowers the coins.

#include "app/Common.h"
#include "app/Digits.h"
#include "app/HostData.h"
#include "engine/store.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    const std::vector<std::string> lines = fuzz::split(fuzz::text(data, size), '\n', 3);
    const std::string& list = lines[0];
    const int gold = digits::readSignedInt(lines[1]);
    const int item = digits::readSignedInt(lines[2]);

    const std::vector<int> values = hostdata::readList(list);
    for (int v : values) FUZZ_CHECK(v >= 0);
    FUZZ_CHECK(hostdata::readList(hostdata::writeList(values)) == values);

    eng::UserDefault* store = eng::UserDefault::getInstance();
    Common::onAchievementStatusFetched(list);
    const auto& status = hostdata::statusKeys();
    for (size_t i = 0; i < values.size() && i < status.size(); ++i)
        FUZZ_CHECK(store->getIntegerForKey(status[i], -1) == values[i]);

    Common::onPowersAndGoldEggFetched(list, gold);
    const auto& powers = hostdata::powerKeys();
    for (size_t i = 0; i < values.size() && i < powers.size(); ++i)
        FUZZ_CHECK(store->getIntegerForKey(powers[i], -1) == values[i]);
    FUZZ_CHECK(store->getIntegerForKey("total_count_coin", -1) == gold);

    Common::onAchievementsFetched(list);
    if (!values.empty()) FUZZ_CHECK(store->getIntegerForKey("0savedAchievement", -1) == values[0]);

    // The gold just pushed may sit anywhere in the int range; the grant saturates.
    Common::onItemPurchased(item);
    const int coins = store->getIntegerForKey("total_count_coin", -1);
    FUZZ_CHECK(coins >= gold);
    if (item < 0 || item > 7) FUZZ_CHECK(coins == gold);
    for (const std::string& key : powers) FUZZ_CHECK(store->getIntegerForKey(key, 0) >= 0);
    return 0;
}
