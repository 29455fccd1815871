<?xml version="1.0" encoding="UTF-8"?>
<EmbosserProfiles>
  <Version value="2306"/>
  <Embossers>
    <Embosser0 value="Generic">
      <ClassID value="0"/>
      <Supported>
        <DoubleSide value="True"/>
        <InkPrinting value="False"/>
      </Supported>
      <Papers>
        <A name="Standard" size="11.5x11" cpl="47" lpp="27"/>
        <B name="Letter" size="8.5x11" cpl="34" lpp="27"/>
        <C name="Legal" size="8.5x14" cpl="34" lpp="35"/>
        <D name="A3" size="11.7x16.5" cpl="47" lpp="42"/>
        <E name="A4" size="8.3x11.7" cpl="33" lpp="29"/>
        <F name="A5" size="5.8x8.3" cpl="23" lpp="21"/>
        <G name="Braille display" size="–--" cpl="100" lpp="42"/>
      </Papers>
    </Embosser0>
    <Embosser1 value="Braillo">
      <ClassID value="1"/>
      <Supported>
        <DoubleSide value="True"/>
        <InkPrinting value="False"/>
      </Supported>
      <Papers>
        <A name="Standard" size="11.5x11" cpl="47" lpp="27"/>
        <B name="Letter" size="8.5x11" cpl="34" lpp="27"/>
        <C name="Legal" size="8.5x14" cpl="34" lpp="35"/>
        <D name="A3" size="11.7x16.5" cpl="47" lpp="42"/>
        <E name="A4" size="8.3x11.7" cpl="33" lpp="29"/>
        <F name="A5" size="5.8x8.3" cpl="23" lpp="21"/>
        <G name="Braille display" size="–--" cpl="100" lpp="42"/>
      </Papers>
    </Embosser1>
    <Embosser2 value="Index Braille">
      <ClassID value="2"/>
      <Supported>
        <DoubleSide value="True"/>
        <InkPrinting value="False"/>
      </Supported>
      <Papers>
        <A name="Standard" size="11.5x11" cpl="47" lpp="27"/>
        <B name="Letter" size="8.5x11" cpl="34" lpp="27"/>
        <C name="Legal" size="8.5x14" cpl="34" lpp="35"/>
        <D name="A3" size="11.7x16.5" cpl="47" lpp="42"/>
        <E name="A4" size="8.3x11.7" cpl="33" lpp="29"/>
        <F name="A5" size="5.8x8.3" cpl="23" lpp="21"/>
        <G name="Braille display" size="–--" cpl="100" lpp="42"/>
      </Papers>
    </Embosser2>
    <Embosser3 value="Nippon Telesoft">
      <ClassID value="3"/>
      <Supported>
        <DoubleSide value="True"/>
        <InkPrinting value="False"/>
      </Supported>
      <Papers>
        <A name="Standard" size="11.5x11" cpl="47" lpp="27"/>
        <B name="Letter" size="8.5x11" cpl="34" lpp="27"/>
        <C name="Legal" size="8.5x14" cpl="34" lpp="35"/>
        <D name="A3" size="11.7x16.5" cpl="47" lpp="42"/>
        <E name="A4" size="8.3x11.7" cpl="33" lpp="29"/>
        <F name="A5" size="5.8x8.3" cpl="23" lpp="21"/>
        <G name="Braille display" size="–--" cpl="100" lpp="42"/>
      </Papers>
    </Embosser3>
    <Embosser4 value="Viewplus">
      <ClassID value="4"/>
      <Supported>
        <DoubleSide value="True"/>
        <InkPrinting value="False"/>
      </Supported>
      <Papers>
        <A name="Standard" size="11.5x11" cpl="47" lpp="27"/>
        <B name="Letter" size="8.5x11" cpl="34" lpp="27"/>
        <C name="Legal" size="8.5x14" cpl="34" lpp="35"/>
        <D name="A3" size="11.7x16.5" cpl="47" lpp="42"/>
        <E name="A4" size="8.3x11.7" cpl="33" lpp="29"/>
        <F name="A5" size="5.8x8.3" cpl="23" lpp="21"/>
        <G name="Braille display" size="–--" cpl="100" lpp="42"/>
      </Papers>
    </Embosser4>
  </Embossers>
  <DefaultValues>
    <A name="Letter" cpl="32" lpp="25"/>
    <B name="A4" cpl="30" lpp="28"/>
  </DefaultValues>
  <Profile1 value="Index home">
    <DriverName value="Embosser queue"/>
    <EmbosserIndex value="2"/>
    <PaperIndex value="4"/>
    <CPL value="33"/>
    <LPP value="29"/>
    <TopMargin value="0"/>
    <LeftMargin value="0"/>
    <DoubleSide value="False"/>
    <InkPrinting value="False"/>
    <GraphicRes value="1"/>
    <InkFontName value="Tahoma"/>
    <InkBrailleWidth value="False"/>
    <InkDoubleWidth value="False"/>
    <InkDoubleHeight value="False"/>
    <CustomPaper name="" size="" cpl="0" lpp="0"/>
    <PrintToFile value="False"/>
    <FileToPrint value=""/>
  </Profile1>
  <Profile3 value="Office" selected="True">
    <DriverName value="Embosser queue"/>
    <EmbosserIndex value="0"/>
    <PaperIndex value="1"/>
    <CPL value="0"/>
    <LPP value="25"/>
    <TopMargin value="1"/>
    <LeftMargin value="2"/>
    <DoubleSide value="True"/>
    <InkPrinting value="False"/>
    <GraphicRes value="1"/>
    <InkFontName value="Tahoma"/>
    <InkBrailleWidth value="False"/>
    <InkDoubleWidth value="False"/>
    <InkDoubleHeight value="False"/>
    <CustomPaper name="" size="" cpl="0" lpp="0"/>
    <PrintToFile value="False"/>
    <FileToPrint value=""/>
  </Profile3>
</EmbosserProfiles>
