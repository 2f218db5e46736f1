#pragma once
// The game's own names, handed to the engine (which knows no game) before anything runs: the
// window title, the store file's first word and the prefix of every log line.

void handInGameNames();
