// The fonts, surfaces and fixed interface pictures every subsystem draws with: their
// handles, the files of the interface pictures, and their first values. Start-up creates
// them (reading/startup.cpp).
#include "engine/resources.h"

#include "platform/kit.h"

Resources resources;

const char* const kInterfacePictureFiles[kInterfacePictureCount] = {
    "data/system/his_2_back.png",     "data/system/fademask.png",
    "data/system/fill_black.png",     "data/system/system_speed.png",
    "data/system/frame_nomal.png",    "data/system/system_left.png",
    "data/system/text_back.png",      "data/system/text_back_top.png",
    "data/system/text_back_bottom.png", "data/system/text_back_bottom_2.png",
    "data/system/z_ch_kakko01.png",   "data/system/z_ch_kakko02.png",
    "data/system/z_ch_kakko03.png",   "data/system/z_ch_kakko04.png",
    "data/system/z_ch_kakko05.png",   "data/system/z_ch_kakko06.png",
    "data/system/z_ch_cho_on.png",    "data/system/z_ch_cho_nyo.png",
    "data/system/z_ch_dash.png",      "data/system/z_ch_dash2.png",
    "data/system/z_ch_reader.png",    "data/system/save_menu.png",
    "data/system/load_menu.png",      "data/system/yes_no_dialog.png",
};

int32_t LoadInterfacePicture(InterfacePicture picture) {
  return LoadPicture(kInterfacePictureFiles[picture], 0);
}

// No resource exists before start-up creates it.
void ResetResources() { resources = {}; }
