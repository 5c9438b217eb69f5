// Built with ODE, against its own definition of the body record, so that the fields are met wherever this version
// of ODE keeps them.
#include "ode_additions.h"

#include "objects.h"

namespace tesmar {

void dBodyGetIdleLeft(dBodyID body, float* time_left, int* steps_left) {
    *time_left = body->adis_timeleft;
    *steps_left = body->adis_stepsleft;
}

void dBodySetIdleLeft(dBodyID body, float time_left, int steps_left) {
    body->adis_timeleft = time_left;
    body->adis_stepsleft = steps_left;
}

}  // namespace tesmar
