// The help's map files (context.h, alias.h) as they come from the web help folder: the input is
// split at the first NUL byte into the two files; whatever they hold, every number read must be a
// help context (1 to 65535), every page must be non-empty and belong to a number read.

#include "kivo/common/help/HelpMaps.h"

#include <cstdint>
#include <cstdlib>
#include <set>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = input.indexOf('\0');
    const QByteArray context = split < 0 ? input : input.left(split);
    const QByteArray alias = split < 0 ? QByteArray() : input.mid(split + 1);

    std::map<QString, int> numbers;
    helpmaps::ReadContextLines(helpmaps::SplitLines(context), numbers);
    std::set<int> known;
    for (const auto& [name, number] : numbers) {
        if (number < 1 || number > 65535)
            std::abort();
        known.insert(number);
    }
    std::map<int, QString> pages;
    helpmaps::ReadAliasLines(helpmaps::SplitLines(alias), numbers, pages);
    for (const auto& [number, page] : pages)
        if (page.isEmpty() || !known.count(number))
            std::abort();
    return 0;
}
