/*
 * Checks how lines are formatted and which sink receives them.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(LogTest, CaptureCollectsFormattedLinesAndRestoresThePreviousSink) {
    std::vector<std::string> outer;
    setLogSink([&](std::string_view line) { outer.emplace_back(line); });
    {
        LogCapture capture;
        log("leftBottom:%f,%f---rightTop:%f,%f---contentScale:%f", 0.0, 0.0, 960.0, 640.0, 1.0);
        log("error create dir--%s", "/mnt/sdcard/farm");
        // logText takes its text as it is, so the %s must come out unchanged.
        logText("100% literal %s");
        EXPECT_EQ(capture.lines(),
                  (std::vector<std::string>{
                      "leftBottom:0.000000,0.000000---rightTop:960.000000,640.000000---contentScale:1.000000",
                      "error create dir--/mnt/sdcard/farm", "100% literal %s"}));
        EXPECT_TRUE(capture.contains("create dir"));
    }
    // The capture is out of scope here, so this line goes to the outer sink.
    log("after");
    // The sink refers to the local vector, so it is replaced before that goes away.
    setLogSink({});
    EXPECT_EQ(outer, std::vector<std::string>{"after"});
}

}  // namespace
}  // namespace engine
