#pragma once
// A fixture for whole runs of the runner: a temporary folder for stores, scripts and shots (its
// own picture cache inside), UTC, log lines captured, and the clock and store put back after.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/store.h"
#include "engine/sys.h"

namespace runner::test {

class RunFolderTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        char tmpl[] = "/tmp/mirabuddy-run-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        setenv("MIRABUDDY_PICTURE_CACHE", (dir + "/pictures").c_str(), 1);
        eng::setLogSink([this](const std::string& line) { logs.push_back(line); });
    }
    void TearDown() override {
        eng::setLogSink({});
        unsetenv("MIRABUDDY_PICTURE_CACHE");
        eng::sys::useRealClock();
        eng::UserDefault::open("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    std::string dir;
    std::vector<std::string> logs;
};

}  // namespace runner::test
