// libFuzzer entry for the number conversions; scripts/fuzz builds and runs it.
#include "number_text_property.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    number_text_property::CheckInput(data, size);
    return 0;
}
