// Template and control ids of the sky chart form (1900): a row of popup
// triggers and buttons along the top, a column of icon buttons on the right
// and three buttons at the bottom right; the rest is the chart.
#pragma once

#include "platform/dialog.h"

inline constexpr int kCtlChartBack = 1899;
inline constexpr int kCtlChartSettings = 1913;
inline constexpr int kCtlChartSettingsList = 1914;
inline constexpr int kCtlChartZoom = 1902;
inline constexpr int kCtlChartZoomList = 1903;
inline constexpr int kCtlChartScope = 1911;
inline constexpr int kCtlChartScopeList = 1912;
inline constexpr int kCtlChartFinder = 1880;
inline constexpr int kCtlChartType = 1908;
inline constexpr int kCtlChartTypeList = 1909;
inline constexpr int kCtlChartObjects = 1906;
inline constexpr int kCtlChartObjectList = 1907;
inline constexpr int kCtlChartDisplay = 1872;
inline constexpr int kCtlChartView = 1893;
inline constexpr int kCtlChartViewList = 1877;
inline constexpr int kCtlChartNewLog = 1874;
inline constexpr int kCtlChartNames = 1923;
inline constexpr int kCtlChartDrilldown = 1915;
inline constexpr int kCtlChartGrid = 1887;
inline constexpr int kCtlChartTelrad = 1881;
inline constexpr int kCtlChartTapInfo = 1894;
inline constexpr int kCtlChartRecentre = 1891;
inline constexpr int kCtlChartDirection = 1886;
inline constexpr int kCtlChartDirectionList = 5099;
inline constexpr int kCtlChartInputRaDec = 1889;
inline constexpr int kCtlChartInputAltAz = 1890;
inline constexpr int kCtlChartGoto = 1892;
inline constexpr int kCtlChartToolBar = 1918;
inline constexpr int kCtlChartInfo = 1873;
inline constexpr int kCtlChartTime = 1875;
// No dialog item: the pen-up handler's command for a tap on the thumbnail.
inline constexpr int kCtlChartThumbnail = 1871;

const plat::DialogTemplate& SkyChartTemplate();
void RegisterSkyChartTemplate();
