#include "javaside/JavaHelper.h"

#include <array>
#include <string_view>

#include "javaside/DesktopJavaHelper.h"

namespace javaside {

namespace {

JavaHelper* s_current = nullptr;

struct StaticMethod {
    std::string_view name;
    std::string_view signature;
};

// The helper class's static methods with their JNI signatures, as the app's Java side declares them.
constexpr std::array<StaticMethod, 11> kStaticMethods{{
    {"thirdpartOpt", "(ILjava/lang/String;)Ljava/lang/String;"},
    {"velquornLogEvent", "(Ljava/lang/String;Ljava/lang/String;)V"},
    {"onPlayerLoginSucc", "(Ljava/lang/String;)V"},
    {"pushLocalNotify", "(Ljava/lang/String;III)V"},
    {"closeWeb", "(I)V"},
    {"updateWebUrl", "(Ljava/lang/String;I)V"},
    {"isWifi", "()I"},
    {"showWebUrl", "(Ljava/lang/String;IIIII)V"},
    {"openExtWebUrl", "(Ljava/lang/String;)V"},
    {"exitCurGame", "()V"},
    {"restartCurGame", "()V"},
}};

}  // namespace

bool JavaHelper::hasStaticMethod(const std::string& className, const std::string& name,
                                 const std::string& signature) const {
    if (className != kClassName)
        return false;
    for (const StaticMethod& method : kStaticMethods) {
        if (method.name == name && method.signature == signature)
            return true;
    }
    return false;
}

JavaHelper& JavaHelper::current() {
    if (s_current)
        return *s_current;
    static DesktopJavaHelper desktop;
    return desktop;
}

void JavaHelper::setCurrent(JavaHelper* helper) {
    s_current = helper;
}

}  // namespace javaside
