#pragma once

namespace codecs {

// Registers our own readers with the platform's picture decoding, so every FolderItem can open
// the formats Qt cannot read. Safe to call more than once.
void registerDecoders();

} // namespace codecs
