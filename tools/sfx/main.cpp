// stacknest-sfx: synthesises the game's sounds and music.
//   stacknest-sfx <sound name> <out.wav>   one short sound (mono, 16-bit)
//   stacknest-sfx --music <out.wav>         the background loop (stereo, 16-bit)
//   stacknest-sfx --list                    the sound names
#include <cstdio>
#include <string>

#include "SoundRecipes.h"
#include "WavFile.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (const std::string& name : sfx::SoundNames()) std::printf("%s\n", name.c_str());
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: stacknest-sfx <sound name>|--music <out.wav> | --list\n");
        return 2;
    }
    const std::string what = argv[1];
    const std::string out = argv[2];
    if (what == "--music") return sfx::WriteWav(out, sfx::RenderMusicLoop()) ? 0 : 1;
    const auto sound = sfx::RenderSound(what);
    if (!sound) {
        std::fprintf(stderr, "stacknest-sfx: no sound named \"%s\"\n", what.c_str());
        return 2;
    }
    return sfx::WriteWav(out, *sound) ? 0 : 1;
}
