// Opening picture files with our readers, the way the document files do (read the file, decode,
// make the document picture).
//   decode_bench --pictures DIR [benchmark options]
//       times opening each of DIR/picture.png, DIR/strips.tif, DIR/tiles.tif, DIR/strips-lzw.tif,
//       DIR/picture.pct, DIR/picture.psd and DIR/picture.tga that is there
#include "bench/openfile.h"
#include "codecs/registration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    codecs::registerDecoders();
    QString folder;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pictures") == 0 && i + 1 < argc)
            folder = QString::fromLocal8Bit(argv[++i]);
        else
            rest.push_back(argv[i]);
    }
    if (folder.isEmpty()) {
        std::fprintf(stderr, "usage: decode_bench --pictures DIR [benchmark options]\n");
        return 2;
    }
    for (const char* name : {"picture.png", "strips.tif", "tiles.tif", "strips-lzw.tif", "picture.pct",
                             "picture.psd", "picture.tga"}) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(name));
        if (QFile::exists(path))
            benchmark::RegisterBenchmark((std::string("open/") + name).c_str(), openFile, path)
                ->Unit(benchmark::kMillisecond);
    }
    int count = int(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
