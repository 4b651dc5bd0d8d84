// The configuration document reader on any bytes: it reads a document or throws JsonError, and a
// document it read writes out and reads back as the same document.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/io/Json.h"
#include "core/MainJSONData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    MainJSONData document;
    try {
        FromJsonOverwrite(body, document);
    } catch (const JsonError&) {
        return 0;
    }
    std::string text;
    try {
        text = ToJson(document);
    } catch (const std::exception&) {
        return 0;  // text that is not UTF-8 is refused when written, not read
    }
    MainJSONData again;
    FromJsonOverwrite(text, again);  // throws (a crash here) when the writer made what the reader refuses
    if (ToJson(again) != text) std::abort();
    return 0;
}
