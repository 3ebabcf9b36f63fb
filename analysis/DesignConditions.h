// The design conditions an EPW file publishes on its DESIGN CONDITIONS line
// (the second header line): the climatic design data of the station as the
// handbook tabulates them. Only the cooling 0.4 % dry bulb and the
// dehumidification dew points the air-handler year uses are kept.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrix::analysis {

struct PublishedDesign {
    std::string source; // "Climate Design Data 2009 ASHRAE Handbook"
    double db04C = 0;   // cooling: the dry bulb exceeded in 0.4 % of the hours, °C
    // Dehumidification: the dew point exceeded in 0.4 %, 1 %, 2 % of the
    // hours, its humidity ratio and mean coincident dry bulb.
    struct Point {
        double dewPointC = 0;
        double humidityRatioGkg = 0; // g/kg
        double mcdbC = 0;
    };
    Point dp04, dp1, dp2;
};

struct DesignConditionsReading {
    std::optional<PublishedDesign> design;
    // Why a line that announces conditions gives none; empty when read or
    // when the line announces none ("DESIGN CONDITIONS,0").
    std::string problem;
};

// The line "DESIGN CONDITIONS,N,source,,Heating,...,Cooling,month,range,
// DB 0.4 %,MCWB,DB 1 %,MCWB,DB 2 %,MCWB,WB 0.4 %,MCDB,WB 1 %,MCDB,WB 2 %,
// MCDB,MCWS,PCWD,DP 0.4 %,HR,MCDB,DP 1 %,HR,MCDB,DP 2 %,HR,MCDB,...".
DesignConditionsReading ParseDesignConditions(std::string_view line);

} // namespace kestrix::analysis
