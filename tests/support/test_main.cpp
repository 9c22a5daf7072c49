#include "codecs/registration.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

// Every test program runs headless with one QApplication for its whole life.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    codecs::registerDecoders();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
