// What the player and the headless runner share at their start: the version line, the
// options that choose the game and the folder of the writable files, and the lines of
// --help that name the folders those options default to.
#pragma once

#include <string>

// "PROGRAM VERSION", with the git revision when built from a checkout:
// "horozukimi 0.1.0 (git 891d9ec)".
std::string VersionLine(const std::string& program);

// The --help lines of --game and --save-dir, naming the folders they default to here and
// the files the player keeps in the writable folder.
std::string FolderOptionsHelp();

// Chooses the game folder and the writable folder for --game and --save-dir (empty when
// not given) and hands them to the kit. False with a message for the reader.
bool UseFoldersOfOptions(const std::string& gameOption, const std::string& saveOption,
                         std::string* error);

// Gives the kit back the working folder for both folders, after a run.
void UseWorkingFolder();
