#pragma once

// Every control class of the platform layer.
#include "platform/canvas.h"
#include "platform/checkbox.h"
#include "platform/contextualmenu.h"
#include "platform/editfield.h"
#include "platform/groupbox.h"
#include "platform/line.h"
#include "platform/popupmenu.h"
#include "platform/pushbutton.h"
#include "platform/radiobutton.h"
#include "platform/scrollbar.h"
#include "platform/slider.h"
#include "platform/statictext.h"
#include "platform/timer.h"
