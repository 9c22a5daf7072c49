#pragma once

#include "codec_test_util.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

// Tables of cases that the reader tests share: files that must read as a given picture, and
// broken or hostile files that must be refused with a reason.
namespace codectest {

// An image of the given width whose pixels, row after row, are these colours.
QImage pixels(int width, const QList<QRgb>& colors);

// A hand-built file and the picture it must read as.
struct BuiltCase {
    const char* name;
    QByteArray file;
    QImage expected;
};

// A broken or hostile file, made when its case runs, and a word the refusal must contain.
struct HostileCase {
    const char* name;
    std::function<QByteArray()> file;
    const char* reason;
};

void PrintTo(const BuiltCase& c, std::ostream* os);
void PrintTo(const HostileCase& c, std::ostream* os);

// Names each instance of a parameterized test after its case.
template <class Case> std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// The reader gives back the expected picture, pixel for pixel.
void expectReads(Reader reader, const BuiltCase& c);
// The reader refuses the file, naming the fault.
void expectRefuses(Reader reader, const HostileCase& c);
// The reader reads a valid file; every cut of it fails and every byte change is handled.
void expectSurvivesDamage(Reader reader, const QByteArray& file);

} // namespace codectest
