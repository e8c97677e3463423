// The rules library reaching up into a game folder: the seam check must refuse it.
#include "frontend/WeaponManager.h"
