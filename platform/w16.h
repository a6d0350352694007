// The platform layer as the program sees it: types, KERNEL, GDI and USER.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/types.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/menus/menu.h"
#include "platform/user/user.h"
