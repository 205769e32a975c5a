#pragma once
// SDL_mixer, loaded when the first sound is played rather than when the game starts: it and the
// decoders it pulls in cost several milliseconds before the first picture, and a game that is
// looked at before it is played needs none of it. A web page links it as usual.
#include <SDL_mixer.h>

#include <string>

namespace pondara::MixerLibrary {

struct Api {
    decltype(&::Mix_Init) init;
    decltype(&::Mix_Quit) quit;
    decltype(&::Mix_OpenAudio) openAudio;
    decltype(&::Mix_CloseAudio) closeAudio;
    decltype(&::Mix_QuerySpec) querySpec;
    decltype(&::Mix_AllocateChannels) allocateChannels;
    decltype(&::Mix_LoadWAV_RW) loadWavRw;
    decltype(&::Mix_FreeChunk) freeChunk;
    decltype(&::Mix_PlayChannelTimed) playChannelTimed;
    decltype(&::Mix_HaltChannel) haltChannel;
    decltype(&::Mix_Playing) playing;
    decltype(&::Mix_Volume) volume;
    decltype(&::Mix_Pause) pause;
    decltype(&::Mix_Resume) resume;
    decltype(&::Mix_GroupAvailable) groupAvailable;
};

// The library's functions, loaded on the first call; null (and one error logged) when it can
// not be loaded or lacks a function. A library once loaded stays loaded.
const Api* Get();
// Whether the build's own library has been loaded in this process (tests).
bool Loaded();
// The file loaded by the next Get() that has not loaded one yet; "" restores the build's own.
// Tests name a missing one to see the game go on without sound.
void UseFileForTests(const std::string& file);

}  // namespace pondara::MixerLibrary
