# kestrix-cli weather --pdf read back with poppler's pdftotext and pdfinfo:
# the first page holds the figures the text output gives for the economics,
# the peak's warning, the monthly plot and (with --sensitivity) the tornado's
# settings by name; the tables start on the second page, and the sensitivity
# adds pages only for its table.
#
# cmake -DCLI=kestrix-cli -DGENERATOR=make_weather.py -DWORK=folder -P CheckWeatherPdf.cmake
find_program(PDFTOTEXT pdftotext)
find_program(PDFINFO pdfinfo)
if(NOT PDFTOTEXT OR NOT PDFINFO)
  message("pdftotext or pdfinfo is not installed (poppler-utils): skipped")
  return()
endif()
file(MAKE_DIRECTORY ${WORK})
set(year ${WORK}/year.epw)
execute_process(COMMAND python3 ${GENERATOR} epw ${year} RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "the made-up year could not be written")
endif()

# A year in which the rotor raises the peak: weekdays 7-19 at 50 %, new reheat.
set(common weather ${year} --vsa 3000 --price 0.12 --first-cost 25000 --install-cost 2000
           --currency USD --days weekdays --hours 7-19 --reheat new --room-rh 50
           --chiller-cost 1500 --format text)

function(run name)
  execute_process(COMMAND ${CLI} ${common} ${ARGN} --pdf ${WORK}/${name}.pdf
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "kestrix-cli ${ARGN} exited ${rc}: ${err}")
  endif()
  set(${name}_text "${out}" PARENT_SCOPE)
  foreach(page 1 2)
    execute_process(COMMAND ${PDFTOTEXT} -layout -f ${page} -l ${page} ${WORK}/${name}.pdf -
                    OUTPUT_VARIABLE text RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "pdftotext could not read ${name}.pdf")
    endif()
    set(${name}_page${page} "${text}" PARENT_SCOPE)
  endforeach()
  execute_process(COMMAND ${PDFINFO} ${WORK}/${name}.pdf OUTPUT_VARIABLE info)
  string(REGEX MATCH "Pages: +([0-9]+)" _ "${info}")
  set(${name}_pages ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

function(expect page want what)
  string(FIND "${page}" "${want}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "${what}: \"${want}\" is not there:\n${page}")
  endif()
endfunction()
function(expect_not page want what)
  string(FIND "${page}" "${want}" at)
  if(NOT at EQUAL -1)
    message(SEND_ERROR "${what}: \"${want}\" is there")
  endif()
endfunction()

run(moved --sensitivity)
run(plain)

# The economics as the text output states them, each on the first page.
foreach(label "Yearly saving \\(cost and demand saved\\)" "First cost \\(model, installation, damper\\)"
              "Chiller credit" "First cost after the credit" "Net present value"
              "Savings-to-investment ratio" "Simple payback" "Discounted payback"
              "Pays back within its life" "Electricity saved")
  if(NOT moved_text MATCHES "\n${label}: +([^\n]+)\n")
    message(FATAL_ERROR "the text output has no line ${label}")
  endif()
  string(STRIP "${CMAKE_MATCH_1}" value)
  string(REGEX REPLACE " +" " " value "${value}")
  foreach(name moved plain)
    string(REGEX REPLACE " +" " " page "${${name}_page1}")
    expect("${page}" "${value}" "${name}: page 1, ${label}")
  endforeach()
endforeach()
foreach(name moved plain)
  string(REGEX REPLACE " +" " " page "${${name}_page1}")
  foreach(want "Assumptions that decide the answer" "Economics" "Harbour Point" "RW"
               "weekdays (Saturday and Sunday off)" "50.0 %" "new heat" "0.120 USD per kWh"
               "2,000 USD" "Electricity by month" "Electricity (kWh)" "Jan" "Dec")
    expect("${page}" "${want}" "${name}: page 1")
  endforeach()
  # The peak's warning, with both figures.
  if(NOT page MATCHES "Warning: the rotor raises the peak coil load from [0-9.]+ to [0-9.]+ tons")
    message(SEND_ERROR "${name}: page 1 has no warning of the raised peak:\n${page}")
  endif()
  # No table on the first page; the months start the second.
  expect_not("${page}" "Hours by mode per month" "${name}: page 1")
  expect("${${name}_page2}" "(continued)" "${name}: page 2")
  expect("${${name}_page2}" "Hours by mode per month" "${name}: page 2")
endforeach()

# The tornado: the settings by name, their sides' values and the measure.
string(REGEX REPLACE " +" " " page "${moved_page1}")
foreach(want "How far the answer moves: NPV (USD)" "Room sensible heat ratio" "Outdoor-air fraction"
             "Cooling COP" "Wheel bypass" "every day 0-24" "recovered" "Low side" "High side")
  expect("${page}" "${want}" "page 1 with --sensitivity")
endforeach()
expect("${moved_page2}" "Wheel bypass" "the sensitivity's table")
expect_not("${plain_page1}" "Room sensible heat ratio" "page 1 without --sensitivity")
expect("${plain_page1}" "not run" "page 1 without --sensitivity")
math(EXPR most "${plain_pages} + 1")
if(moved_pages LESS plain_pages OR moved_pages GREATER most)
  message(SEND_ERROR "the sensitivity's table took ${plain_pages} pages to ${moved_pages}")
endif()
