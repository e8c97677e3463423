// Calls Find with a name in a string literal, so no include shows the dependency.
void g() { Find("MediationManager"); }
