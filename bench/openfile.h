#pragma once

// Times opening one picture file as the program does, decoder and picture included.
#include "platform/folderitem.h"
#include "platform/picture.h"

#include <QString>

#include <benchmark/benchmark.h>

inline void openFile(benchmark::State& state, const QString& path) {
    const platform::FolderItem file(path);
    for (auto _ : state) {
        platform::PicturePtr picture = file.openAsPicture();
        if (!picture) {
            state.SkipWithError("the file does not open");
            return;
        }
        benchmark::DoNotOptimize(picture.get());
    }
}
