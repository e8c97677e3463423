/*
 * Holds one non-owning, unlocked pointer to the current ad service, null until one is set.
 */
#include "platform/services/AdService.h"

namespace services {

namespace {
AdService*& Current() {
    static AdService* current = nullptr;
    return current;
}
}  // namespace

AdService* AdService::Instance() { return Current(); }
void AdService::SetInstance(AdService* service) { Current() = service; }

}  // namespace services
