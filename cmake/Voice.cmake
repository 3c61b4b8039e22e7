# Voice clips: every line of the sentence table spoken by espeak-ng into
# ${CMAKE_BINARY_DIR}/resources-gen/voice/<id>.wav, where Resources::Find("voice/<id>") looks
# after the source resources. Rebuilt when the table or the script changes; without espeak-ng
# (or jq) the clips are simply not there and she speaks in subtitles only.

set(KELTO_VOICE_DIR ${CMAKE_BINARY_DIR}/resources-gen/voice)
set(KELTO_VOICE_SCRIPT ${CMAKE_SOURCE_DIR}/cmake/voice-clips.sh)
set(KELTO_SENTENCE_TABLE ${CMAKE_SOURCE_DIR}/resources/Json/sentence.json)
if(NOT EXISTS ${KELTO_SENTENCE_TABLE})
  # A few lines to speak until the real table is written.
  set(KELTO_SENTENCE_TABLE ${CMAKE_SOURCE_DIR}/tests/engine/audio/fixtures/sentence.json)
  # When it appears, the folder changes and the build reconfigures onto it.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/Json)
endif()

find_program(KELTO_ESPEAK espeak-ng)
find_program(KELTO_JQ jq)
find_program(KELTO_BASH bash)
if(KELTO_ESPEAK AND KELTO_JQ AND KELTO_BASH)
  set(stamp ${KELTO_VOICE_DIR}/.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${KELTO_BASH} ${KELTO_VOICE_SCRIPT} ${KELTO_SENTENCE_TABLE} ${KELTO_VOICE_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${KELTO_SENTENCE_TABLE} ${KELTO_VOICE_SCRIPT}
    COMMENT "Speaking the voice lines"
    VERBATIM)
  add_custom_target(kelto_voice ALL DEPENDS ${stamp})
else()
  message(STATUS "espeak-ng or jq not found: no voice clips, she speaks in subtitles only")
  add_custom_target(kelto_voice)
endif()
