# The image-hosting service's domain and hosts: the one place the build
# defines them. Defaults sit on the reserved .test domain; the stand-in
# service answers for every host below the domain.
set(TAVLORA_SERVICE_DOMAIN "tavlora.test" CACHE STRING "Domain of the image-hosting service (lower case)")
set(TAVLORA_MAIN_HOST "${TAVLORA_SERVICE_DOMAIN}" CACHE STRING "Main host: file uploads and the pictures page")
set(TAVLORA_WWW_HOST "www.${TAVLORA_SERVICE_DOMAIN}" CACHE STRING "Web host: transload and slideshows")
set(TAVLORA_REG_HOST "reg.${TAVLORA_SERVICE_DOMAIN}" CACHE STRING "Registration host: image list and registration page")
set(TAVLORA_BLOG_HOST "blog.${TAVLORA_SERVICE_DOMAIN}" CACHE STRING "Blog host: the blog page")

# Every address containing the domain counts as the service's own, so an
# empty domain would make every address one.
if(TAVLORA_SERVICE_DOMAIN STREQUAL "")
  message(FATAL_ERROR "TAVLORA_SERVICE_DOMAIN must not be empty")
endif()
string(TOLOWER "${TAVLORA_SERVICE_DOMAIN}" TAVLORA_SERVICE_DOMAIN_LOWER)
configure_file(${CMAKE_CURRENT_LIST_DIR}/ServiceConfig.h.in
               ${CMAKE_BINARY_DIR}/generated/ServiceConfig.h @ONLY)
