# Where the trial service lives. These are build-time settings: the program
# reads no configuration at run time. The defaults point at the bundled demo
# service (demo/), which scripts/run starts on TRIALDESK_DEMO_PORT.
# Names ending in .localhost resolve to 127.0.0.1. Only the brand host may
# contain "brand" and only the detail host "detail": the kind of a trial is
# told by these words in its address.
set(TRIALDESK_DEMO_PORT "47380" CACHE STRING "Port of the demo trial service that the defaults name")
set(_demo ":${TRIALDESK_DEMO_PORT}")
set(TRIALDESK_LIST_HOST "list.trialdesk.localhost${_demo}" CACHE STRING "list host")
set(TRIALDESK_LOGIN_HOST "login.trialdesk.localhost${_demo}" CACHE STRING "login host")
set(TRIALDESK_PLATINUM_HOST "vip.trialdesk.localhost${_demo}" CACHE STRING "platinum host")
set(TRIALDESK_BRAND_HOST "brand.trialdesk.localhost${_demo}" CACHE STRING "brand host")
set(TRIALDESK_DETAIL_HOST "detail.trialdesk.localhost${_demo}" CACHE STRING "detail host")
set(TRIALDESK_SERVICE_HOME_URL "http://www.trialdesk.localhost${_demo}/" CACHE STRING "service home URL")
set(TRIALDESK_PUBLISHER_HOME_URL "http://publisher.trialdesk.localhost${_demo}" CACHE STRING "publisher home URL")
