#pragma once
// Index of a fixed virtual camera in the camera manager's list.
#include <cstdint>

#include "engine/core/enum_names.h"

enum class CameraType : std::int32_t {
    Menu_00 = 0,
    Fps_01 = 1,
    BulletFollow_02 = 2,
    BulletSpeedFollow_03 = 3
};

ENG_ENUM_NAMES(CameraType, {CameraType::Menu_00, "Menu_00"}, {CameraType::Fps_01, "Fps_01"},
               {CameraType::BulletFollow_02, "BulletFollow_02"},
               {CameraType::BulletSpeedFollow_03, "BulletSpeedFollow_03"})
