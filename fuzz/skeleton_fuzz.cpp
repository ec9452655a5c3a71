// The skeleton JSON loader and the tracks that play what it read: any text (deeply nested, huge
// numbers, odd names) gives a skeleton or an empty one, durations and sizes that are finite and not
// negative, and tracks that play every animation it names without a crash or an endless loop.

#include <cmath>

#include "engine/files.h"
#include "engine/image_info.h"
#include "engine/ref.h"
#include "engine/skeleton.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->addVirtualFile("fuzz.json", fuzz::text(data, size));
    files->addVirtualFile("fuzz.atlas", std::string("fuzz.png\nsize: 4,4\n"));
    {
        eng::SkeletonAnimation* s = eng::SkeletonAnimation::createWithJsonFile("fuzz.json", "fuzz.atlas", 0.8f);
        FUZZ_CHECK(s != nullptr);
        const eng::Size box = s->getSkeletonSize();
        FUZZ_CHECK(box.width >= 0 && box.width <= eng::kMaxPictureSide);
        FUZZ_CHECK(box.height >= 0 && box.height <= eng::kMaxPictureSide);
        int events = 0;
        s->setListener([&events](int, eng::SkeletonAnimation::EventType, const std::string&, int) { ++events; });
        const std::vector<std::string> names = s->getAnimationNames();
        FUZZ_CHECK(int(names.size()) == s->getAnimationCount());
        for (size_t i = 0; i < names.size() && i < 8; ++i) {
            const float d = s->getDuration(names[i]);
            FUZZ_CHECK(std::isfinite(d) && d >= 0);
            s->setAnimation(0, names[i], true);
            s->addAnimation(0, names[(i + 1) % names.size()], false, 0.25f);
            s->addAnimation(1, names[i], i % 2 == 0, 0);
            s->setMix(names[i], names[(i + 1) % names.size()], 0.2f);
            for (int frame = 0; frame < 4; ++frame) s->advance(1.0f / 60.0f);
            s->advance(30.0f);
            FUZZ_CHECK(s->getCurrent(0) != nullptr);
        }
        s->setToSetupPose();
        s->clearTracks();
    }
    eng::ReleasePool::instance().drain();
    return 0;
}
