// A native dialog request reaches the Java side as one "|"-joined text built from server and
// localised texts: any text must be refused or split into exactly its six fields, and the answer to
// any button is posted without a fault.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "javaside/NativeDialogRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<javaside::NativeDialogRequest> request = javaside::NativeDialogRequest::parse(text);
    if (request) {
        const std::string joined = request->title + "|" + request->message + "|" + request->buttons[0] + "|" +
                                   request->buttons[1] + "|" + request->buttons[2] + "|" + request->event;
        if (joined != text)
            __builtin_trap();  // the six fields are the whole request
        for (int button = 0; button < 3; ++button)
            javaside::postDialogAnswer(request->event, button);
    }
    engine::AutoreleasePool::current().drain();
    return 0;
}
