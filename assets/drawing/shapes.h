#pragma once

#include <string_view>

namespace assets {

// Small drawings shared by a tool button and its cursor: 'K' is the ink outline, 'w' the white inside.

// An open hand, palm towards the viewer, 17 x 16.
// clang-format off
inline constexpr std::string_view kOpenHand[] = {
    "       KK        ",
    "      KwwK       ",
    "    KKKwwKKK     ",
    "   KwwKwwKwwK    ",
    "   KwwKwwKwwKKK  ",
    "   KwwKwwKwwKwwK ",
    "   KwwKwwKwwKwwK ",
    " KKKwwKwwKwwKwwK ",
    "KwwKwwwwwwwwwwwK ",
    "KwwKwwwwwwwwwwwK ",
    " KwwKwwwwwwwwwwK ",
    " KwwwwwwwwwwwwwK ",
    "  KwwwwwwwwwwwwK ",
    "   KwwwwwwwwwwK  ",
    "    KwwwwwwwwwK  ",
    "    KKKKKKKKKKK  ",
};
// clang-format on

// An arrow pointer, tip at the top-left pixel, with a cross of four arrows below it to the right.
// clang-format off
inline constexpr std::string_view kMovePointer[] = {
    "K                ",
    "KK               ",
    "KwK              ",
    "KwwK             ",
    "KwwwK            ",
    "KwwwwK           ",
    "KwwwwwK          ",
    "KwwwwwwK         ",
    "KwwwKKKKK  K     ",
    "KwwK      KKK    ",
    "KwK      KKKKK   ",
    "KK      K  K  K  ",
    "K      KKKKKKKKK ",
    "        K  K  K  ",
    "         KKKKK   ",
    "          KKK    ",
    "           K     ",
};
// clang-format on

} // namespace assets
