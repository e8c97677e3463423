/*
 * A mission source that includes a combat header and declares one function.
 */
#include "combat/BulletCamShot.h"
void f();
