#include "javaside/JavaHelper.h"

#include "javaside/DesktopJavaHelper.h"

namespace javaside {

namespace {
JavaHelper* s_current = nullptr;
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
