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
        <B name="Letter" size=
