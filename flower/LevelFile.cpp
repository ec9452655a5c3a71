/*
 * Reads a level's text into code lists and odds tables by splitting it three times: into lines,
 * segments and tokens. load() finds the file and passes its text to parse(), then logs lists that
 * came out short; nothing is rejected, so callers always get a usable LevelFile.
 */
#include "flower/LevelFile.h"

#include "app/Digits.h"
#include "engine/files.h"
#include "engine/log.h"

namespace flower {

int readLevelToken(std::string_view token) { return digits::readSignedInt(token); }

LevelFile LevelFile::parse(const std::string& text) {
    LevelFile file;
    file.found = true;
    digits::forEachPiece(text, '\n', [&](std::string_view line) {
        // The segment count restarts on each line, so every line can add to all lists. Eight lines
        // with eight egg codes each in their first segment fill the 64 cells.
        int segment = 0;
        digits::forEachPiece(line, ';', [&](std::string_view seg) {
            int token = 0;
            digits::forEachPiece(seg, ',', [&](std::string_view piece) {
                const int v = readLevelToken(piece);
                switch (segment) {
                    case 0: file.eggCodes.push_back(v); break;
                    case 1: file.cellCodes.push_back(v); break;
                    case 2: file.eggNumbers.push_back(v); break;
                    // The bound drops surplus tokens that would run past the array. Odds are
                    // stored by position, so a later line overwrites them where the lists grow.
                    case 3: if (token < 4) file.levelUpOdds[token] = v; break;
                    case 4: if (token < 7) file.dropOdds[token] = v; break;
                    default: break;
                }
                ++token;
            });
            ++segment;
        });
    });
    return file;
}

LevelFile LevelFile::load(int level) {
    const std::string name = fileName(level);
    eng::FileUtils* files = eng::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(name);
    if (path.empty()) {
        eng::log("Level file %s not found: every cell reads as a hole", name.c_str());
        // A default LevelFile keeps found false, which sets a missing file apart from an empty
        // one, since parse() sets it even for empty text.
        return LevelFile();
    }
    LevelFile file = parse(files->getStringFromFile(path));
    file.reportShortLists(name);
    return file;
}

void LevelFile::reportShortLists(const std::string& name) const {
    const struct {
        const char* what;
        const std::vector<int>& list;
    } lists[] = {{"egg codes", eggCodes}, {"cell codes", cellCodes}, {"egg numbers", eggNumbers}};
    for (const auto& l : lists) {
        if (l.list.size() < size_t(kCells))
            eng::log("Level file %s holds %zu of 64 %s; the missing ones read 0", name.c_str(), l.list.size(), l.what);
    }
}

}  // namespace flower
