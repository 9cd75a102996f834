/*
 * Global slots for the environment, both tool windows with their documents, and the Connect
 * object; each starts empty.
 */
#include "shell/addin/AddInObjects.h"

namespace tnwk {

std::shared_ptr<vbide::VBE> gVBInstance;
std::shared_ptr<vbide::Window> gwinMain;
std::shared_ptr<docMain> gdocMain;
std::shared_ptr<vbide::Window> gwinProjectInformation;
std::shared_ptr<docProjectInformation> gdocProjectInformation;
std::shared_ptr<Connect> gConnect;

} // namespace tnwk
