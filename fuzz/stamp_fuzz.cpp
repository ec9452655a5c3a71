// The stamp reader: any stored text reads as a time triple whose text form reads back the same,
// and the elapsed seconds to it (the cool-down form too) never overflow.

#include "app/Common.h"
#include "app/TimeStamp.h"
#include "engine/store.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    const std::string text = fuzz::text(data, size);
    const Time_HMS t = stamp::parse(text);
    FUZZ_CHECK(t.hours >= 0 && t.minutes >= 0 && t.seconds >= 0);
    const Time_HMS back = stamp::parse(stamp::format(t));
    FUZZ_CHECK(back.hours == t.hours && back.minutes == t.minutes && back.seconds == t.seconds);

    eng::UserDefault::getInstance()->setStringForKey("TIME_FOR_SPIN_START", text);
    const Time_HMS stored = stamp::read("TIME_FOR_SPIN_START");
    FUZZ_CHECK(stored.hours == t.hours && stored.minutes == t.minutes && stored.seconds == t.seconds);
    stamp::secondsSince("TIME_FOR_SPIN_START");
    FUZZ_CHECK(stamp::cooldownSecondsSince("TIME_FOR_SPIN_START") >= -1000000000);
    Common::getTimeDiffInSeconds(t, Common::getCurrentTime());
    return 0;
}
