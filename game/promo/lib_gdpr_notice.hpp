#pragma once

// The privacy notice that the menu starts as it comes into view. For now it asks nothing and shows
// nothing; every call is safe at any time.
namespace lib_gdpr_notice {

// The first load of a run starts the notice (init); later loads do nothing.
void load();
void init();
// Safe when nothing was started.
void destroy();

}  // namespace lib_gdpr_notice
