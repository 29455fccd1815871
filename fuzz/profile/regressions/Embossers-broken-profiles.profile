<?xml version="1.0" encoding="UTF-8"?>
<EmbosserProfiles>
  <Version value="2310"/>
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
    <Embosser5 value="Enabling">
      <ClassID value="5"/>
      <Supported>
        <DoubleSide value="True"/>
        <InkPrinting value="False"/>
        <GraphicRes value="False"/>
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
    </Embosser5>
  </Embossers>
  <Profile1 value="No embosser" selected="True">
    <DriverName value="Embosser queue"/>
    <PaperIndex value="1"/>
    <CPL value="34"/>
    <LPP value="27"/>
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
  <Profile2 value="Good">
    <DriverName value="Embosser queue"/>
    <EmbosserIndex value="1"/>
    <PaperIndex value="1"/>
    <CPL value="30"/>
    <LPP value="25"/>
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
  </Profile2>
  <Profile3 value="No paper">
    <DriverName value="Embosser queue"/>
    <EmbosserIndex value="1"/>
    <PaperIndex value="9"/>
    <CPL value="30"/>
    <LPP value="25"/>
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
  </Profile3>
  <Profile4 value="No cells">
    <DriverName value="Embosser queue"/>
    <EmbosserIndex value="1"/>
    <PaperIndex value="7"/>
    <CPL value="0"/>
    <LPP value="0"/>
    <TopMargin value="0"/>
    <LeftMargin value="0"/>
    <DoubleSide value="False"/>
    <InkPrinting value="False"/>
    <GraphicRes value="1"/>
    <InkFontName value="Tahoma"/>
    <InkBrailleWidth value="False"/>
    <InkDoubleWidth value="False"/>
    <InkDoubleHeight value="False"/>
    <CustomPaper name="Strip" size="4x11" cpl="0" lpp="0"/>
    <PrintToFile value="False"/>
    <FileToPrint value=""/>
  </Profile4>
  <Profile5 value="Own paper">
    <DriverName value="Embosser queue"/>
    <EmbosserIndex value="2"/>
    <PaperIndex value="7"/>
    <CPL value="0"/>
    <LPP value="0"/>
    <TopMargin value="0"/>
    <LeftMargin value="0"/>
    <DoubleSide value="False"/>
    <InkPrinting value="False"/>
    <GraphicRes value="1"/>
    <InkFontName value="Tahoma"/>
    <InkBrailleWidth value="False"/>
    <InkDoubleWidth value="False"/>
    <InkDoubleHeight value="False"/>
    <CustomPaper name="Mine" size="10x12" cpl="38" lpp="28"/>
    <PrintToFile value="False"/>
    <FileToPrint value=""/>
  </Profile5>
</EmbosserProfiles>
