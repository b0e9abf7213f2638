#pragma once

// Everything the program computes and draws, without any window.
#include "rotaxis/animation.h"
#include "rotaxis/axis_rotation.h"
#include "rotaxis/decomposition.h"
#include "rotaxis/draw3d.h"
#include "rotaxis/equal_scale.h"
#include "rotaxis/floating_point.h"
#include "rotaxis/number_text.h"
#include "rotaxis/picture.h"
#include "rotaxis/scene_outline.h"
#include "rotaxis/start_scene.h"
#include "rotaxis/turn_player.h"
#include "rotaxis/stored_angle.h"
#include "rotaxis/transforms.h"
#include "rotaxis/types.h"
#include "rotaxis/vector_ops.h"
#include "rotaxis/view_navigation.h"
