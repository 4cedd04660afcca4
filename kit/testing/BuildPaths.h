#pragma once

// Where this build keeps what the tests start and read. The paths are compiled into one generated source of
// kit_testing (kit/CMakeLists.txt), not into every test's compile line, so that a build in another folder shares
// ccache's results for everything else.
namespace kit::testing {

const char* sourceDirectory();  // the checkout
const char* resourcesDirectory();  // <build>/resources: the drawn pictures and database templates
const char* artifactsFolder();  // <build>/artifacts: screenshots
const char* serverBinary();  // quvan-server
const char* appBinary();  // quvan, the launcher
const char* imagegenBinary();  // quvan-imagegen, the picture drawer
const char* mapTilesFolder();  // <build>/map-tiles: the map tiles the test servers share, drawn ahead
const char* seedTemplateFolder();  // <build>/seed-template: the seeded data test servers start from, made ahead

}  // namespace kit::testing
