#include "codecs/registration.h"

#include "codecs/pict.h"
#include "platform/picturedecoding.h"

namespace codecs {

void registerDecoders() {
    static const bool registered = [] {
        platform::initialisePictureSupport();
        platform::registerPictureDecoder(&readPict);
        return true;
    }();
    (void)registered;
}

} // namespace codecs
